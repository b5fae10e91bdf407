#include "Zip.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace zipar {
namespace {

QString textoErro(zip_error_t* e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString textoErroAbertura(int codigo)
{
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    QString t = textoErro(&e);
    zip_error_fini(&e);
    return t;
}

void define(QString* destino, const QString& texto)
{
    if (destino) *destino = texto;
}

struct EstadoProgresso {
    const Progresso* f;
};

void aoProgredir(zip_t*, double parte, void* ud)
{
    auto* e = static_cast<EstadoProgresso*>(ud);
    if (e && e->f && *e->f) (*e->f)(parte * 100.0);
}

} // namespace

bool compacta(const QString& arquivoZip, const QString& origem, const QString& nomeInterno,
              int nivel, const Progresso& progresso, QString* erro)
{
    if (!QFileInfo(origem).isFile()) {
        define(erro, QStringLiteral("O arquivo %1 não foi encontrado").arg(origem));
        return false;
    }
    int codigo = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!za) {
        define(erro, QStringLiteral("Não foi possível criar o arquivo %1 (%2)").arg(arquivoZip, textoErroAbertura(codigo)));
        return false;
    }
    zip_source_t* fonte = zip_source_file(za, QFile::encodeName(origem).constData(), 0, -1);
    if (!fonte) {
        define(erro, QStringLiteral("Não foi possível ler o arquivo %1 (%2)").arg(origem, textoErro(zip_get_error(za))));
        zip_discard(za);
        return false;
    }
    const zip_int64_t indice = zip_file_add(za, nomeInterno.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        define(erro, QStringLiteral("Não foi possível incluir %1 no arquivo (%2)").arg(origem, textoErro(zip_get_error(za))));
        zip_source_free(fonte);
        zip_discard(za);
        return false;
    }
    zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, zip_uint32_t(qBound(1, nivel, 9)));

    EstadoProgresso estado{&progresso};
    if (progresso) zip_register_progress_callback_with_state(za, 0.01, aoProgredir, nullptr, &estado);

    // The archive is written here (libzip writes a temporary file and renames it).
    if (zip_close(za) != 0) {
        define(erro, QStringLiteral("Não foi possível gravar o arquivo %1 (%2)").arg(arquivoZip, textoErro(zip_get_error(za))));
        zip_discard(za);
        return false;
    }
    QStringList nomes;
    QString erroVerifica;
    if (!verifica(arquivoZip, &nomes, &erroVerifica) || !nomes.contains(nomeInterno)) {
        define(erro, erroVerifica.isEmpty()
                         ? QStringLiteral("O arquivo %1 foi gravado incompleto").arg(arquivoZip)
                         : erroVerifica);
        return false;
    }
    return true;
}

bool verifica(const QString& arquivoZip, QStringList* nomes, QString* erro)
{
    int codigo = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!za) {
        define(erro, QStringLiteral("O arquivo %1 não pôde ser aberto (%2)").arg(arquivoZip, textoErroAbertura(codigo)));
        return false;
    }
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    QByteArray bloco(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        const char* nome = zip_get_name(za, zip_uint64_t(i), 0);
        if (nomes && nome) nomes->append(QString::fromUtf8(nome));
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) {
            define(erro, QStringLiteral("O arquivo %1 está danificado (%2)").arg(arquivoZip, textoErro(zip_get_error(za))));
            ok = false;
            break;
        }
        // Reading to the end makes libzip compare the CRC.
        zip_int64_t lidos;
        while ((lidos = zip_fread(f, bloco.data(), zip_uint64_t(bloco.size()))) > 0) {
        }
        if (lidos < 0) {
            define(erro, QStringLiteral("O arquivo %1 está danificado (%2)").arg(arquivoZip, textoErro(zip_file_get_error(f))));
            ok = false;
        }
        zip_fclose(f);
    }
    zip_discard(za);
    return ok;
}

QByteArray extrai(const QString& arquivoZip, const QString& nomeInterno, bool* ok)
{
    if (ok) *ok = false;
    int codigo = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &codigo);
    if (!za) return {};
    QByteArray conteudo;
    bool lido = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za, nomeInterno.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(za, nomeInterno.toUtf8().constData(), 0)) {
            conteudo.resize(qsizetype(st.size));
            const zip_int64_t lidos = st.size ? zip_fread(f, conteudo.data(), st.size) : 0;
            lido = lidos == zip_int64_t(st.size);
            zip_fclose(f);
        }
    }
    zip_discard(za);
    if (!lido) return {};
    if (ok) *ok = true;
    return conteudo;
}
}
