// The platform header shared by the program's modules: the application and dialog
// framework, drawing and printing, and the resource ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/drawing.h"
#include "platform/format.h"
#include "platform/menu.h"
#include "platform/printing.h"
#include "platform/resources.h"
#include "res/resource.h"
