#pragma once
// The library's version, for a host that reports what it runs with. Apart from the umbrella header so that a
// host file can ask for it without the rest of the package.

namespace qnservice {

// "major.minor.patch" of the loaded libVarnel.so. The headers carry no version macro: the version a host
// compiled against is the CMake package's (find_package(Varnel 0.1.0) refuses an older one).
const char* varnelVersion();

}  // namespace qnservice
