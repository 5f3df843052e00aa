#pragma once
#include <libsecret/secret.h>

// libsecret, loaded when the keyring is first asked instead of with the program: the
// program's start does not wait for it and the GIO libraries it brings. Loaded once;
// usable from any thread after Get().
struct KsefSecret {
    SecretService* (*serviceGetSync)(SecretServiceFlags, GCancellable*, GError**);
    gboolean (*passwordStorevSync)(const SecretSchema*, GHashTable*, const gchar*, const gchar*, const gchar*,
                                   GCancellable*, GError**);
    gchar* (*passwordLookupvSync)(const SecretSchema*, GHashTable*, GCancellable*, GError**);
    gboolean (*passwordClearvSync)(const SecretSchema*, GHashTable*, GCancellable*, GError**);
    void (*passwordFree)(gchar*);
    void (*objectUnref)(gpointer);

    // The system's libsecret, or null when it cannot be loaded.
    static const KsefSecret* Get();
};
