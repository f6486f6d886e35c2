// The program that makes the precompiled header a folder's tests share.
int main()
{
    return 0;
}
