// Fails when the folders of src/ include one another in a circle: each folder is a layer, and
// a layer may include only those below it.
//   talvo_inclusoes <src folder>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "uso: talvo_inclusoes <pasta src>\n";
        return 2;
    }
    const fs::path raiz = argv[1];
    // Sets keep one edge per pair of folders, however many files repeat it; sorted containers also
    // give the search the same order on each run.
    std::map<std::string, std::set<std::string>> arestas;   // folder -> folders it includes
    // Holds one including file for each edge, to print in the report. emplace leaves an existing
    // entry alone, so the first file met stays.
    std::map<std::pair<std::string, std::string>, std::string> exemplo;
    // Captures only the first path component of a quoted include: "data/Banco.h" gives data.
    // Angle-bracket includes and quoted names without a folder do not match.
    const std::regex inclusao(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/[^"]+")re");
    for (const auto& pasta : fs::directory_iterator(raiz)) {
        if (!pasta.is_directory()) continue;
        const std::string nome = pasta.path().filename().string();
        // Enters the folder even when it includes no other, so the loop at the end visits it too.
        arestas[nome];
        for (const auto& f : fs::recursive_directory_iterator(pasta.path())) {
            if (!f.is_regular_file()) continue;
            const std::string ext = f.path().extension().string();
            if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
            std::ifstream in(f.path());
            std::string linha;
            std::smatch m;
            while (std::getline(in, linha)) {
                if (!std::regex_search(linha, m, inclusao)) continue;
                const std::string alvo = m[1].str();
                // Includes inside the same folder are no edge, nor are prefixes that name no
                // folder directly under src.
                if (alvo == nome || !fs::is_directory(raiz / alvo)) continue;
                arestas[nome].insert(alvo);
                exemplo.emplace(std::make_pair(nome, alvo), fs::relative(f.path(), raiz).string());
            }
        }
    }
    // Depth-first search; a grey folder met again closes a circle.
    std::map<std::string, int> cor;   // 0 white, 1 grey, 2 black
    std::vector<std::string> pilha;
    bool ciclo = false;
    // For a -> b -> a, visiting a greys it and calls visita(b), which finds a grey while pilha
    // holds a, b.
    std::function<void(const std::string&)> visita = [&](const std::string& n) {
        cor[n] = 1;
        pilha.push_back(n);
        for (const std::string& a : arestas[n]) {
            if (ciclo) return;
            if (cor[a] == 1) {
                ciclo = true;
                std::cerr << "inclusões em círculo:";
                // Folders stacked before a only lead to the circle, so printing starts at a.
                auto i = std::find(pilha.begin(), pilha.end(), a);
                for (; i != pilha.end(); ++i) {
                    // After the last stacked folder comes a again, which prints the edge that
                    // closes the circle.
                    const auto prox = std::next(i) == pilha.end() ? a : *std::next(i);
                    std::cerr << "\n  " << *i << " -> " << prox << " (" << exemplo[{*i, prox}] << ")";
                }
                std::cerr << "\n";
                return;
            }
            if (cor[a] == 0) visita(a);
        }
        pilha.pop_back();
        cor[n] = 2;
    };
    for (const auto& [n, _] : arestas)
        if (!ciclo && cor[n] == 0) visita(n);
    return ciclo ? 1 : 0;
}
