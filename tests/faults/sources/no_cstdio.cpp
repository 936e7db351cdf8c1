// A greeting that calls printf with no include.
int main()
{
    printf("Hello World");
    return 0;
}
