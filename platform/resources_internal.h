// The resources a program file carries in the platform's own form: the
// Windows program's resources (resources_win32.cpp); none elsewhere, where
// a program's resources are read from its archive into the table
// (resources_posix.cpp). Not for use outside platform/resources*.cpp.
#pragma once

#include "platform/resources.h"

namespace resourcesPart {

ResourceBytes programResource(const char* type, int id);
bool programHasResource(const char* type, int id);

} // namespace resourcesPart
