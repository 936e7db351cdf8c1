#!/bin/sh
# A compiler whose linker finds the disk full, whatever it is asked.
echo "/usr/bin/ld: final link failed: No space left on device" >&2
echo "collect2: error: ld returned 1 exit status" >&2
exit 1
