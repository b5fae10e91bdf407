/*
 * Writes, checks and reads zip archives with libzip. Both forms of compacta() hand escreve() a way
 * to make the source; it adds the entry, lets zip_close() do the writing, then has verifica() read
 * the result back before reporting success. The reading functions open the archive read-only and
 * end with zip_discard(), as they have nothing to save. Failures come back as false or an empty
 * result, with the reason or flag stored only when the caller gave a pointer for it.
 */
#include "Zip.h"
#include "ErroSistema.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace zipar {

namespace {

QString textoErro(zip_error_t* e)
{
    // System errors get their text from the errno value libzip kept; the others have libzip's own
    // wording.
    if (zip_error_system_type(e) == ZIP_ET_SYS) return erros::textoSistema(zip_error_code_system(e));
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString textoErroAbertura(int codigo)
{
    // A failed zip_open gives no archive to ask, only a code, so an error object is built from it.
    // For a system error libzip takes the reason from errno at this point, so call this before
    // anything else can change errno.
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

// Carries the caller's function through the void pointer of libzip's C callback.
struct EstadoProgresso {
    const Progresso* f;
};

void aoProgredir(zip_t*, double parte, void* ud)
{
    auto* e = static_cast<EstadoProgresso*>(ud);
    // libzip reports a fraction from 0 to 1; the caller gets a percentage, so 0.25 arrives as 25.
    if (e && e->f && *e->f) (*e->f)(parte * 100.0);
}

} // namespace

namespace {
// Writes the archive from a source that 'abreFonte' makes (nullptr when it cannot).
bool escreve(const QString& arquivoZip, const QString& origem, const QString& nomeInterno, int nivel,
             const Progresso& progresso, QString* erro, const std::function<zip_source_t*(zip_t*)>& abreFonte)
{
    int codigo = 0;
    // ZIP_TRUNCATE starts from an empty archive whatever the file holds; nothing is written to
    // disk until zip_close().
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!za) {
        define(erro, QStringLiteral("Não foi possível criar o arquivo %1 (%2)").arg(arquivoZip, textoErroAbertura(codigo)));
        return false;
    }
    zip_source_t* fonte = abreFonte(za);
    if (!fonte) {
        // The error text belongs to the archive, so it is taken before zip_discard().
        define(erro, QStringLiteral("Não foi possível ler o arquivo %1 (%2)").arg(origem, textoErro(zip_get_error(za))));
        zip_discard(za);
        return false;
    }
    const zip_int64_t indice = zip_file_add(za, nomeInterno.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        define(erro, QStringLiteral("Não foi possível incluir %1 no arquivo (%2)").arg(origem, textoErro(zip_get_error(za))));
        // The archive owns the source only once zip_file_add succeeds; after a failure it must be
        // freed here.
        zip_source_free(fonte);
        zip_discard(za);
        return false;
    }
    // Levels are held to 1 to 9: 12 becomes 9, and 0 becomes 1 because libzip reads 0 as its
    // default level.
    zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, zip_uint32_t(qBound(1, nivel, 9)));

    EstadoProgresso estado{&progresso};
    // Called at steps of about one percent. libzip keeps the pointer to estado, which must
    // therefore live until zip_close() returns.
    if (progresso) zip_register_progress_callback_with_state(za, 0.01, aoProgredir, nullptr, &estado);

    // The archive is written here: libzip writes "<arquivoZip>.XXXXXX" and renames it, removing
    // that file itself when a write fails.
    if (zip_close(za) != 0) {
        define(erro, QStringLiteral("Não foi possível gravar o arquivo %1 (%2)").arg(arquivoZip, textoErro(zip_get_error(za))));
        // A failed zip_close() leaves the archive open, so it still has to be discarded.
        zip_discard(za);
        return false;
    }
    QStringList nomes;
    QString erroVerifica;
    // verifica() may succeed with the entry absent; erroVerifica is then empty and the message
    // below says the archive is incomplete.
    if (!verifica(arquivoZip, &nomes, &erroVerifica) || !nomes.contains(nomeInterno)) {
        define(erro, erroVerifica.isEmpty()
                         ? QStringLiteral("O arquivo %1 foi gravado incompleto").arg(arquivoZip)
                         : erroVerifica);
        return false;
    }
    return true;
}
} // namespace

bool compacta(const QString& arquivoZip, const QString& origem, const QString& nomeInterno,
              int nivel, const Progresso& progresso, QString* erro)
{
    if (!QFileInfo(origem).isFile()) {
        define(erro, QStringLiteral("O arquivo %1 não foi encontrado").arg(origem));
        return false;
    }
    return escreve(arquivoZip, origem, nomeInterno, nivel, progresso, erro, [&](zip_t* za) {
        // 0 and -1 take the file from its start to its end.
        return zip_source_file(za, QFile::encodeName(origem).constData(), 0, -1);
    });
}

bool compacta(const QString& arquivoZip, int descritor, const QString& nomeInterno,
              int nivel, const Progresso& progresso, QString* erro)
{
    // From here the descriptor belongs to f. The function takes the descriptor over on each path,
    // so the caller must not close it afterwards.
    FILE* f = descritor >= 0 ? fdopen(descritor, "rb") : nullptr;
    if (!f) {
        // A failed fdopen does not close the descriptor.
        if (descritor >= 0) ::close(descritor);
        define(erro, QStringLiteral("Não foi possível ler o arquivo %1").arg(nomeInterno));
        return false;
    }
    bool entregue = false;   // once the source holds the file, libzip closes it
    const bool ok = escreve(arquivoZip, nomeInterno, nomeInterno, nivel, progresso, erro, [&](zip_t* za) {
        zip_source_t* fonte = zip_source_filep(za, f, 0, -1);
        entregue = fonte != nullptr;
        return fonte;
    });
    // Covers a zip_open that failed before the source was asked for, as well as a source that
    // could not be made.
    if (!entregue) std::fclose(f);
    return ok;
}

bool verifica(const QString& arquivoZip, QStringList* nomes, QString* erro)
{
    int codigo = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!za) {
        define(erro, QStringLiteral("O arquivo %1 não pôde ser aberto (%2)").arg(arquivoZip, textoErroAbertura(codigo)));
        return false;
    }
    // An archive with no entries passes.
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    // One block is reused for all entries, so memory does not grow with their size.
    QByteArray bloco(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        const char* nome = zip_get_name(za, zip_uint64_t(i), 0);
        // Names are appended as they are met: the list is not cleared first and may be partly
        // filled when the result is false.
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
        // zip_fread gives 0 at the end of an entry and a negative number on an error, a wrong CRC
        // included.
        if (lidos < 0) {
            define(erro, QStringLiteral("O arquivo %1 está danificado (%2)").arg(arquivoZip, textoErro(zip_file_get_error(f))));
            ok = false;
        }
        zip_fclose(f);
    }
    zip_discard(za);
    return ok;
}

QStringList entradas(const QString& arquivoZip, bool* ok)
{
    // ok tells an archive that did not open from one without entries, since both give an empty
    // list.
    if (ok) *ok = false;
    int codigo = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &codigo);
    if (!za) return {};
    QStringList nomes;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nome = zip_get_name(za, zip_uint64_t(i), 0)) nomes << QString::fromUtf8(nome);
    zip_discard(za);
    if (ok) *ok = true;
    return nomes;
}

QByteArray inicio(const QString& arquivoZip, const QString& nomeInterno, int n, bool* ok)
{
    if (ok) *ok = false;
    int codigo = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &codigo);
    if (!za) return {};
    QByteArray bytes;
    if (zip_file_t* f = zip_fopen(za, nomeInterno.toUtf8().constData(), 0)) {
        // A negative n counts as 0. The buffer is cut below to what was read: n = 100 on a 10-byte
        // entry gives 10 bytes.
        bytes.resize(qMax(n, 0));
        const zip_int64_t lidos = zip_fread(f, bytes.data(), zip_uint64_t(bytes.size()));
        zip_fclose(f);
        if (lidos >= 0) {
            bytes.resize(qsizetype(lidos));
            if (ok) *ok = true;
        } else {
            bytes.clear();
        }
    }
    zip_discard(za);
    return bytes;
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
    // The buffer is sized from the directory's figure, so an entry without a known size is not
    // read.
    if (zip_stat(za, nomeInterno.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(za, nomeInterno.toUtf8().constData(), 0)) {
            conteudo.resize(qsizetype(st.size));
            const zip_int64_t lidos = st.size ? zip_fread(f, conteudo.data(), st.size) : 0;
            // A short read or an error differs from the size and counts as failure, so partial
            // contents are not returned. An empty entry skips the read and succeeds with 0 equal
            // to 0.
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
