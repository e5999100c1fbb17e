// Fryhaven: the program's entry. Until the application shell exists it assembles the engine
// core that is built so far and exits.
int main(int, char**)
{
    return 0;
}
