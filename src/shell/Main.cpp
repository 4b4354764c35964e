// Program entry. Replaced by the real entry unit and frame loop.
int main(int, char**)
{
    return 0;
}
