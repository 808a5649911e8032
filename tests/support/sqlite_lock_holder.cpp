// Holds an SQLite file the way another program would, for the fault tests:
//   sqlite_lock_holder FILE shared|exclusive
// Prints "held" once the lock is taken and keeps it until its input ends.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    // A read inside an open transaction keeps a shared lock: others may write
    // into their own journal but cannot commit. Exclusive keeps everyone out.
    const char* take = std::strcmp(argv[2], "exclusive") == 0
                           ? "begin exclusive"
                           : "begin; select count(*) from sqlite_master";
    if (sqlite3_exec(db, take, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
