#!/usr/bin/env bash
# Registers the mdbtools ODBC driver for this user under the driver name that the module's connection
# strings use, "Microsoft Access Driver (*.mdb)", in ~/.odbcinst.ini. Other sections of that file are
# kept as they are; running it again changes nothing. Set ODBCINST_USER_INI to write another file.
#
# The ANSI build of the driver (libmdbodbc.so) is the one registered: the driver manager refuses the
# catalogue function SQLTables on the wide build, which lacks SQLTablesW, and the ANSI build passes
# UTF-8 text through unchanged.
set -euo pipefail

SECTION='Microsoft Access Driver (*.mdb)'
INI=${ODBCINST_USER_INI:-$HOME/.odbcinst.ini}
# A link is followed, so that the file it points to is the one updated.
[ -L "$INI" ] && INI=$(readlink -f "$INI")

say() { printf '==> %s\n' "$*" >&2; }

if ! dpkg-query -W -f='${Status}' odbc-mdbtools 2>/dev/null | grep -q 'install ok installed'; then
    say "odbc-mdbtools is not installed: the Access driver is not registered"
    exit 0
fi
DRIVER=$(dpkg -L odbc-mdbtools | grep -E '/libmdbodbc\.so$' | head -n 1 || true)
if [ -z "$DRIVER" ] || [ ! -e "$DRIVER" ]; then
    say "odbc-mdbtools ships no libmdbodbc.so: the Access driver is not registered"
    exit 1
fi

# The wanted section, as it is written to the file.
wanted=$(printf '[%s]\nDescription = Microsoft Access files through mdbtools\nDriver = %s\nFileUsage = 1\n' \
    "$SECTION" "$DRIVER")

# The file without the section of that name (every other line kept in order), then the section.
current=""
[ -f "$INI" ] && current=$(cat "$INI")
others=$(printf '%s\n' "$current" | awk -v name="[$SECTION]" '
    /^[[:space:]]*\[/ { line = $0; sub(/^[[:space:]]+/, "", line); sub(/[[:space:]]+$/, "", line); skip = (line == name) }
    !skip { print }')
if [ -n "$others" ]; then
    new=$(printf '%s\n\n%s\n' "$others" "$wanted")
else
    new=$(printf '%s\n' "$wanted")
fi

if [ -f "$INI" ] && [ "$current" = "$new" ]; then
    exit 0
fi
tmp=$(mktemp "$INI.XXXXXX")
printf '%s\n' "$new" >"$tmp"
[ -f "$INI" ] && chmod --reference="$INI" "$tmp" 2>/dev/null || chmod 644 "$tmp"
mv -f "$tmp" "$INI"
say "registered the Access driver $DRIVER in $INI"
