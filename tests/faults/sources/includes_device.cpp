// A profile that includes a device which never ends.
#include "/dev/zero"
