#pragma once
// A library song written into a folder of the application (the documents folder): copied unchanged,
// or converted to a WAVE file of 16-bit linear PCM, mono or stereo, at a given rate (libsndfile reads
// and writes, SDL's audio stream resamples). The file name comes from outside: only a plain name is
// taken, so that nothing is written outside the folder.

#include <string>

struct MusicSong;

// False with what was wrong when the name is empty, ".", "..", or holds a '/', a '\\' or a NUL.
bool IsPlainExportName(const std::string& fileName, std::string& error);

// Each answers the written file's path, or false with what went wrong; a failed export leaves no
// file behind. The copy is named fileName + ".mov" (the movie-file extension the platform gives an
// unchanged copy), the conversion fileName + ".wav".
bool ExportSongCopy(const MusicSong& song, const std::string& folder, const std::string& fileName, std::string& written,
                    std::string& error);
bool ExportSongAsWav(const MusicSong& song, const std::string& folder, const std::string& fileName, bool mono,
                     int bitDepth, float sampleRate, std::string& written, std::string& error);
