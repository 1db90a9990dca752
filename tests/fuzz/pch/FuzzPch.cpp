// The owner of the fuzz targets' precompiled header; it compiles nothing of its own.
