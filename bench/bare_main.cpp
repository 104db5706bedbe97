// The floor of the headless runner's start: a C++ program that does nothing, compiled and
// linked as quillmarsh-sim is (qm_headless_link), started beside it by bench/sim_bench.cpp.
int main() { return 0; }
