/* Ends at once with the code it is given ("exit_with 53"): a program that fails before it could
   say anything, for the tests of tools/device run. */
#include <stdlib.h>

int main(int argc, char **argv) { return argc > 1 ? atoi(argv[1]) : 0; }
