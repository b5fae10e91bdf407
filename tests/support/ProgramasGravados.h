#pragma once
// Programs started and links opened, recorded instead of run.
#include <QString>
#include <QStringList>
#include <vector>

namespace teste {

// For the life of the object every attempt to start a program or open a link is recorded and
// succeeds (or fails, after falham()); afterwards programs run again.
class ProgramasGravados {
public:
    struct Tentativa {
        QString alvo;       // the program or the link
        QStringList args;
        bool operator==(const Tentativa&) const = default;
    };
    ProgramasGravados();
    ~ProgramasGravados();
    ProgramasGravados(const ProgramasGravados&) = delete;
    ProgramasGravados& operator=(const ProgramasGravados&) = delete;
    // From now on the attempts fail as with nothing installed: every one, or those at 'alvos'.
    void falham(const QStringList& alvos = {});
    const std::vector<Tentativa>& tentativas() const { return tentativas_; }
    QStringList alvos() const;   // each attempt's target, in order
    void esquece() { tentativas_.clear(); }
private:
    std::vector<Tentativa> tentativas_;
    bool todasFalham_ = false;
    QStringList falham_;
};

} // namespace teste
