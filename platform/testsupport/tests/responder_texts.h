// A box text from the test program's resources (UTF-8 script, multi-line Russian).
#pragma once
#define IDS_QUESTION 2000
