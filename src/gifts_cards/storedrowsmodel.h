#pragma once

#include "platform/storedrowsmodel.h"
