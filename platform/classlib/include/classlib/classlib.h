// Everything the class library offers, for modules written against the whole of it.
#pragma once
#include "classlib/exceptions.h"
#include "classlib/module.h"
#include "classlib/string.h"
#include "classlib/collections.h"
