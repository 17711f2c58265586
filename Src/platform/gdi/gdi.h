// The drawing services of the platform layer in one include.
#pragma once

#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/surface.h"
