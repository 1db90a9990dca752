#pragma once
// The library's version, for a host that reports what it runs with. Apart from the umbrella header so that a
// host file can ask for it without the rest of the package.

namespace qnservice {

// "major.minor.patch" of the loaded libVarnel.so.
const char* varnelVersion();

}  // namespace qnservice
