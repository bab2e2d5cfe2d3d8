// Does no work: takes nothing, touches no state and returns 0.
int tilefall_web_stub() { return 0; }
