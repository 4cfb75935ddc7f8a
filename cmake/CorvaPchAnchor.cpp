// The test header's own translation unit: CMake precompiles a header for a target that has one.
