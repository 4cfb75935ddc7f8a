#pragma once
// The human bone-name table (the 24 body bones, then the 15 finger bones of the left and of the
// right hand) and the human muscle-name table (the 52 body muscles, then the 20 finger muscles of
// each hand), built by the Animator's class initialisation and released by its clean-up. Main
// thread; read only in between.

#include <string>
#include <vector>

// Builds both tables; a second call keeps the ones built.
void InitHumanNameTables();
void CleanupHumanNameTables();
// The 54 and the 92 names in index order; null before the tables are built and after their release.
const std::vector<std::string>* GetHumanBoneNameTable();
const std::vector<std::string>* GetHumanMuscleNameTable();
