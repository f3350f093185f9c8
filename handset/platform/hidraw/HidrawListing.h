// The hidraw devices present, by the numbers of their nodes (hidraw0, hidraw1, ...).
#ifndef HANDSET_PLATFORM_HIDRAW_HIDRAWLISTING_H
#define HANDSET_PLATFORM_HIDRAW_HIDRAWLISTING_H

// Fills numbers with the hidraw numbers found in directory, in ascending numeric order so
// that every new listing repeats it; when more are present than capacity, the lowest are
// kept. Returns how many were stored (0 when the directory cannot be read).
int listHidrawNumbers(const char* directory, int* numbers, int capacity);

#endif
