# The version, named once: the project, the checker and the tests' host build read it here.
set(FIRST_STEPS_VERSION 1.0.0)
