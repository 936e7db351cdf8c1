// A learner's source that says the words of a full disk itself: a compilation error all the same.
#error No space left on device
int main() {}
