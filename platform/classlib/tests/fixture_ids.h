// Resource ids of the class library's test program and test library.
#pragma once

#define IDS_GREETING 101   // in both the program's and the library's string table, different texts
#define IDS_LONG 102       // program only: longer than any fixed buffer
#define IDS_ONLY_LIBRARY 103
#define IDS_QUESTION 104   // program only: a message box text
