#pragma once
// The five tables of built-in shader names. They are built on the first lookup; lookups write
// the out index only when the name is found; GetBuiltin*Name answers table names, never aliases.

bool FindBuiltinShaderParamByName(const char* name, int& outIndex);
bool FindBuiltinMatrixParam(const char* name, int& outIndex);
bool FindBuiltinTextureParam(const char* name, int& outIndex);
bool FindBuiltinObjectMatrixParam(const char* name, int& outIndex);
bool FindBuiltinObjectVectorParam(const char* name, int& outIndex);

const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);
const char* GetBuiltinObjectMatrixName(int index);

void BuildBuiltinParamTables();
void DestroyBuiltinParamTables();

// Gives ShaderPropertyName these tables, so built-in names carry their tag bits.
void InstallBuiltinShaderParamNames();
