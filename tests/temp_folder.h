// The older name of ScopedTempDir.
#pragma once
#include "scoped_temp_dir.h"

using TempFolder = ScopedTempDir;
