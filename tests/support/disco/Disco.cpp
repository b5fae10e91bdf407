/*
 * Sits between SQLite and its real default VFS. instala() registers the layer, and files opened
 * from then on carry a method table of this one that forwards to the real file. Writes,
 * truncations, syncs and deletions go through muda(), which asks decide() for the effect and then
 * runs, refuses or misreports the change; reads, locks and shared memory pass straight through.
 * The answer and its count are shared by all connections and threads of the process.
 */
#include "Disco.h"

#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace teste::disco {
namespace {

sqlite3_vfs* g_real = nullptr;
// Guards the answer and the installation. The count is atomic besides, so contadas() can read it
// without the lock.
std::mutex g_trava;
std::atomic<int> g_contadas{0};

// Made at its first use: a program given the VFS before its own start-up (LD_PRELOAD) sets it
// before the static objects of this file would be built.
Resposta& resposta()
{
    static Resposta r;
    return r;
}

// SQLite allocates this block and knows it only as a sqlite3_file, so base must stay the first
// member for the casts to hold.
struct Arquivo {
    sqlite3_file base;
    const char* nome;
    sqlite3_file* real;   // right after this struct, sized by the real VFS
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f)->real; }

// Counts the change even with no answer set. The answer runs with the lock held, so it must not
// call responde() or instala(), which would wait for the same lock. It also runs before the
// change: a process killed there leaves that change undone.
Efeito decide(Operacao op, const char* arquivo)
{
    std::lock_guard<std::mutex> l(g_trava);
    const int n = ++g_contadas;
    return resposta() ? resposta()(n, op, arquivo ? arquivo : "") : Efeito::Segue;
}

int erroDe(Operacao op)
{
    switch (op) {
    case Operacao::Escrita: return SQLITE_IOERR_WRITE;
    case Operacao::Truncamento: return SQLITE_IOERR_TRUNCATE;
    case Operacao::Sincronia: return SQLITE_IOERR_FSYNC;
    case Operacao::Remocao: return SQLITE_IOERR_DELETE;
    }
    return SQLITE_IOERR;
}

// The change 'faz' under what the answer says.
template <class F> int muda(Operacao op, const char* arquivo, F faz)
{
    switch (decide(op, arquivo)) {
    case Efeito::Segue: return faz();
    case Efeito::Falha: return erroDe(op);
    // Only a write can run out of space here; the other operations get their own I/O error.
    case Efeito::Cheio: return op == Operacao::Escrita ? SQLITE_FULL : erroDe(op);
    case Efeito::FeitaEFalha: {
        const int rc = faz();
        // A real failure is passed on as it is; the invented error only replaces a success.
        if (rc != SQLITE_OK) return rc;
        // The file is already gone, so the error is that of the folder's sync, not of the
        // deletion.
        return op == Operacao::Remocao ? SQLITE_IOERR_DIR_FSYNC : erroDe(op);
    }
    }
    return faz();
}

const char* nomeDe(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f)->nome; }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return muda(Operacao::Escrita, nomeDe(f), [&] { return real(f)->pMethods->xWrite(real(f), b, n, o); });
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s)
{
    return muda(Operacao::Truncamento, nomeDe(f), [&] { return real(f)->pMethods->xTruncate(real(f), s); });
}
int xSync(sqlite3_file* f, int fl)
{
    return muda(Operacao::Sincronia, nomeDe(f), [&] { return real(f)->pMethods->xSync(real(f), fl); });
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int i, int t, int e, void volatile** p) { return real(f)->pMethods->xShmMap(real(f), i, t, e, p); }
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// One table per interface version, because SQLite uses iVersion to tell which methods it may call:
// shared memory from 2 on, memory mapping from 3.
const sqlite3_io_methods MetodosV1 = {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const sqlite3_io_methods MetodosV2 = {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};
const sqlite3_io_methods MetodosV3 = {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida)
{
    auto* a = reinterpret_cast<Arquivo*>(f);
    // The real file lives in the same allocation, just past this struct, in the room szOsFile
    // asked for.
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    a->nome = nome;   // SQLite keeps the name alive as long as the file is open
    // SQLite calls xClose whenever pMethods is set, even after a failed open. It is therefore
    // filled in only if the real VFS set its own, so the real file is closed exactly when it needs
    // to be.
    a->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, nome, a->real, flags, saida);
    if (a->real->pMethods) {
        const int v = a->real->pMethods->iVersion;
        // The version offered must not exceed the real file's, or SQLite would call methods its
        // table lacks. A real version 2 gets MetodosV2; one above 3 is held to MetodosV3.
        a->base.pMethods = v >= 3 ? &MetodosV3 : v == 2 ? &MetodosV2 : &MetodosV1;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* n, int s)
{
    return muda(Operacao::Remocao, n, [&] { return g_real->xDelete(g_real, n, s); });
}
int xAccess(sqlite3_vfs*, const char* n, int fl, int* r) { return g_real->xAccess(g_real, n, fl, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int t, char* s) { return g_real->xFullPathname(g_real, n, t, s); }
void* xDlOpen(sqlite3_vfs*, const char* n) { return g_real->xDlOpen(g_real, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { g_real->xDlError(g_real, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_real->xDlSym(g_real, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int xRandomness(sqlite3_vfs*, int n, char* s) { return g_real->xRandomness(g_real, n, s); }
int xSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* s) { return g_real->xGetLastError(g_real, n, s); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

} // namespace

void instala()
{
    // Static because SQLite keeps the pointer for as long as the VFS is registered.
    static sqlite3_vfs vfs{};
    std::lock_guard<std::mutex> l(g_trava);
    // A second pass would find this VFS as the default and make it forward to itself without end.
    if (g_real) return;
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) return;
    vfs.iVersion = 2;
    // Room for both files: with 8-byte pointers Arquivo takes 24 bytes, so a real file of 120
    // would give 144.
    vfs.szOsFile = int(sizeof(Arquivo)) + g_real->szOsFile;
    vfs.mxPathname = g_real->mxPathname;
    vfs.zName = "talvo-teste";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default, so connections that name no VFS use it.
    sqlite3_vfs_register(&vfs, 1);
}

void responde(Resposta r)
{
    std::lock_guard<std::mutex> l(g_trava);
    resposta() = std::move(r);
    // Reset under the same lock as the swap, so the first change the new answer sees is number 1.
    g_contadas = 0;
}

int contadas() { return g_contadas; }

// Precarga.cpp compares these words with the operation named in its environment variable, and the
// helper's "nada" mode prints them, so they are part of both formats.
const char* nome(Operacao op)
{
    switch (op) {
    case Operacao::Escrita: return "escrita";
    case Operacao::Truncamento: return "truncamento";
    case Operacao::Sincronia: return "sincronia";
    case Operacao::Remocao: return "remocao";
    }
    return "?";
}

} // namespace teste::disco
