/* Linked with every object of the window-free libraries: a core file that used a window
   class would leave an undefined symbol here. */
int main(void) { return 0; }
