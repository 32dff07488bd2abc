#!/usr/bin/env bash
# Compiles and runs the Pascal runtime checks with Free Pascal.
#
#   run-tests.sh units      CLI SOURCE WORK             the runtime units on their own
#   run-tests.sh generated  CLI SOURCE WORK NAME SCHEMAS INSTANCE
#                           generate the units of SCHEMAS (blank-separated) with tarvelo-cli, compile
#                           pascal/test_NAME.pas against it, run it on INSTANCE
#   run-tests.sh render     CLI SOURCE WORK FILE...     the Pascal reader and writer give the
#                           same text, exit code and lastError as `tarvelo-cli xml` for each
#                           FILE and for documents glued from random pieces of markup
#
# Every program is built with FPC's heap trace; a run passes only when it exits 0 and leaves
# "0 unfreed memory blocks". Compiler output goes below WORK, never into the source tree.
# Without fpc the script reports SKIP and exits 77.
set -u

mode=$1 cli=$2 source=$3 work=$4
shift 4
here="$source/tests/runtime"
fpc=${FPC:-$(command -v fpc || true)}
if [ -z "$fpc" ]; then
    echo "SKIP: Free Pascal (fpc) is not installed; install the Debian package fp-compiler"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work/units" "$work/bin" "$work/gen"

fail() { echo "FAIL: $*"; exit 1; }

# compile PROGRAM.pas UNIT-FOLDER: the program with the runtime units of UNIT-FOLDER
compile() {
    local program=$1 units=$2
    if ! (cd "$work" && "$fpc" -Mdelphi -gh -gl -vewn -Fu"$units" -Fu"$here/pascal" \
            -FU"$work/units" -FE"$work/bin" "$here/pascal/$program.pas" \
            > "$work/$program.compile.log" 2>&1); then
        cat "$work/$program.compile.log"
        fail "$program does not compile"
    fi
}

# run PROGRAM args...: passes when it exits 0 and heaptrc reports no unfreed block
run() {
    local program=$1
    shift
    local heap="$work/$program.heap.txt"
    rm -f "$heap"
    (cd "$work" && HEAPTRC="log=$heap" "$work/bin/$program" "$@") || fail "$program failed"
    grep -q "^0 unfreed memory blocks" "$heap" || { cat "$heap"; fail "$program leaks memory"; }
}

case $mode in
units)
    compile test_runtime "$source/runtime"
    run test_runtime
    ;;
generated)
    name=$1 schemas=$2 instance=$3
    [ -x "$cli" ] || fail "tarvelo-cli not found at $cli"
    # The unit and the runtime units in one step, as a build would get them.
    TARVELO_RUNTIME_DIR="$source/runtime" "$cli" generate -o "$work/gen" --runtime "$work/gen" \
        $schemas || fail "tarvelo-cli generate $schemas"
    for unit in VekXMLParser2.pas uXMLTools.pas mylib.pas; do
        cmp -s "$source/runtime/$unit" "$work/gen/$unit" || fail "--runtime did not copy $unit"
    done
    compile "test_$name" "$work/gen"
    run "test_$name" "$instance" "$work/$name.saved.xml"
    ;;
render)
    [ -x "$cli" ] || fail "tarvelo-cli not found at $cli"
    compile render "$source/runtime"
    # Documents glued from pieces of markup, well-formed or not, with a fixed seed: both
    # readers must agree on the tree, on lastError and on the position of every error.
    mkdir -p "$work/mixed"
    pieces=('<a>' '</a>' '<b x="1">' $'<b x = \n"1">' "<c y='>'/>" '<!-- c -->' '<!-->'
        '<?pi x?>' '<?xml version="1.0"?>' '<?xml ' '<![CDATA[<x>]]>' '<![CDATA['
        '<!DOCTYPE r [<!ENTITY e "]">]>' '<!DOCTYPE r>' '<!DOCTYPE r [' '<!DOCTYPE r "x>'
        'text' ' ' $'\r\n' $'\t' $'<d\n/>' $'<e\tz="2"/>' '"' "'" '=' '<' '>' '/' '?>' '<?'
        '<!' ']]>' '<f a="1" a="2">' '</>' '<g x=1>' '<h x="1>' '<?xml-stylesheet?>' '&amp;'
        $'<i a=\t\'v"\' b="w\'">' '<j =>' '<k a="1"b="2"/>' '<l a="1" / >' '<!--' '-->' '['
        ']' '<m:n xmlns:m="u">' '</m:n>' 'x="' "='")
    RANDOM=8
    mixed=()
    for ((i = 0; i < 250; i++)); do
        text=
        for ((k = RANDOM % 20; k >= 0; k--)); do
            text+=${pieces[RANDOM % ${#pieces[@]}]}
        done
        printf '%s' "$text" > "$work/mixed/$i.xml"
        mixed+=("$work/mixed/$i.xml")
    done
    status=0
    for file in "$@" "${mixed[@]}"; do
        "$cli" xml "$file" > "$work/cli.out" 2> "$work/cli.err"
        cli_code=$?
        "$work/bin/render" "$file" > "$work/pascal.out" 2> "$work/pascal.err"
        pascal_code=$?
        if [ $cli_code -ne $pascal_code ]; then
            echo "FAIL: $file: tarvelo-cli exits $cli_code, the Pascal reader $pascal_code"
            status=1
        elif ! cmp -s "$work/cli.out" "$work/pascal.out"; then
            echo "FAIL: $file: the renderings differ"
            diff <(tr -d '\r' < "$work/cli.out") <(tr -d '\r' < "$work/pascal.out") | head -20
            status=1
        elif [ $cli_code -eq 4 ] && ! cmp -s "$work/cli.err" "$work/pascal.err"; then
            echo "FAIL: $file: lastError differs"
            cat "$work/cli.err" "$work/pascal.err"
            status=1
        fi
    done
    [ $status -eq 0 ] || exit 1
    echo "render: $(( $# + ${#mixed[@]} )) documents give the same text and errors"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
