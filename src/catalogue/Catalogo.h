#pragma once
// The catalogue's part of the start-up registration.
namespace catalogo {
void registra();
}
