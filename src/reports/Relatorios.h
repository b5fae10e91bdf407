#pragma once
// The reports' part of the start-up registration (the report centre and its reports).
namespace relatorios {
void registra();
}
