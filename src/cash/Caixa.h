#pragma once
// The cash book's part of the start-up registration.
namespace caixa {
void registra();
}
