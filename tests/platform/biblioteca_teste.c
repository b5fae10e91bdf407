/* A tiny vendor library for the loader's tests. */
static int chamadas = 0;

int Soma(int a, int b)
{
    ++chamadas;
    return a + b;
}

int Chamadas(void) { return chamadas; }
