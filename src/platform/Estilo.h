#pragma once
// The program's look under every skin: the few hints the system's windows rely on.
namespace estilo {
// Installs the program's style on the running application (password boxes show "*").
void instala();
}
