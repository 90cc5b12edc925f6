// Nothing runs here: the program exists for its link (see src/CMakeLists.txt).
int main()
{
    return 0;
}
