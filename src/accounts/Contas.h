#pragma once
// The accounts' part of the start-up registration (bills to pay, client credit).
namespace contas {
void registra();
}
