#pragma once

// The link suites' fixture now lives with the other emulator helpers.
#include "support/connected_device.h"
