// Everything the class library offers, for modules written against the whole of it.
#pragma once
#include "classlib/exceptions.h"
#include "classlib/module.h"
#include "classlib/string.h"
#include "classlib/collections.h"
#include "classlib/msgmap.h"
#include "classlib/gdi.h"
#include "classlib/app.h"
#include "classlib/window.h"
#include "classlib/dialog.h"
#include "classlib/ddx.h"
#include "classlib/controls.h"
#include "classlib/msgbox.h"
