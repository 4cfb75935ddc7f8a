/* The test header's C translation unit, for test binaries with C sources. */
