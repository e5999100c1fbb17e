// qnCVInit: the engine's pre-initialisation, the program's first engine call (before the game's
// own pre-init): it makes the calling thread engine thread 0, makes the resources folder the
// working directory, fills the configuration from "::assets/settings.xml" (when there is a
// resources folder) and keeps the command line for the platform facade.
#pragma once
#include "core/str.h"

namespace CV50 {

void qnCVInit(int argc, const char* const* argv);

// Keeps the arguments joined by single spaces (the program path first, no quoting). An
// argument holding the developer option "-developer=" also stores the text after it as the
// developer code; the argument still joins the command line.
void qnSetCommandLine(int argc, const char* const* argv);
// The command line kept by qnSetCommandLine; empty before.
str qnGetCommandLine();

// Stores every child element of the settings document's root as a configuration entry (tag to
// text; an element without text stores the empty value). False, with one "ERROR: " line, when
// the file is missing or not well-formed; nothing is stored then.
bool qnReadSettings(const str& resourceName);

} // namespace CV50
