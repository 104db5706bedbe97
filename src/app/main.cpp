// The desktop game's entry point. Until the window exists it plays a night headlessly.
#include <iostream>

int main() {
    std::cout << "Quillmarsh " << QM_VERSION << "\n";
    return 0;
}
