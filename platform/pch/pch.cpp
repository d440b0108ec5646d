// Carries the precompiled header that Qt-heavy targets reuse.
