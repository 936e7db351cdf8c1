#!/usr/bin/env python3
"""Beginners' mistakes, and the fix that the line under each verdict names first: each source
below is judged in the locales C, C.UTF-8 and pt_BR.UTF-8 (where it is installed), in English and
in Portuguese. The first line under the program's verdict must say the fix; advice that would be
wrong for the mistake must be nowhere; and what a case says beside it must be there too.

    tutor-check.py CHECKER-COMMAND

The checker's command is one argument, its words parted by ';' (a CMake list).
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

checker = [word for word in sys.argv[1].split(";") if word]


def program(body, includes=("cstdio",)):
    """A lesson's program: its includes, and main's body."""
    head = "".join(f"#include <{name}>\n" for name in includes)
    return f"{head}\nint main()\n{{\n{body}    return 0;\n}}\n"


def printf(text):
    return f'    std::printf("{text}");\n'


def sanitizers():
    """Whether the compiler builds and runs a program with its address and undefined-behaviour
    checks, with which the checker finds a crash's line."""
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "probe.cpp")
        with open(source, "w", encoding="utf-8") as file:
            file.write("int main() { return 0; }\n")
        try:
            built = subprocess.run([os.environ.get("CXX", "c++"), "-fsanitize=address,undefined",
                                    source, "-o", os.path.join(work, "probe")],
                                   capture_output=True, timeout=120)
            ran = built.returncode == 0 and subprocess.run(
                [os.path.join(work, "probe")], capture_output=True, timeout=60).returncode == 0
        except (OSError, subprocess.TimeoutExpired):
            ran = False
    if not ran:
        print("the compiler has no address and undefined-behaviour checks: a crash's line is not "
              "required")
    return sys.platform.startswith("linux") and ran


CHECKED = sanitizers()


def crash(english, portuguese):
    """What a crash's first line says: the line where it crashed, where the checks find it."""
    return (english, portuguese) if CHECKED else (r"\S", r"\S")


PROFILE = "Hello World! \\nA idade de Telva e:15\\nEla possui a altura de:1.600000\\n" \
          "O seu tipo de sangue e:O\\n"
CONST = "Hello World! \\nA idade de Telva e: 15\\nEla possui a altura de: 1.6\\n" \
        "O seu tipo de sangue e: O\\nConstante: 1"
LOGIC = "E:\\n1 \\nOu:\\n1 \\nNao:\\n0\\n"
NBSP = "\u00a0"

# Each mistake: its name, the program, its source, and patterns: what the first line under the
# verdict says in English and in Portuguese, what must also be said (or None), and what must
# never be said, in either language.
CASES = [
    ("missing_semicolon", "greeting", program('    std::printf("Hello World")\n'),
     r"greeting\.cpp, line 5: A semicolon \(;\) is missing",
     r"greeting\.cpp, linha 5: Falta um ponto e vírgula \(;\)", None, None),
    ("cout_without_iostream", "greeting", program('    std::cout << "Hello World";\n', ()),
     r"cout, cin and endl come from <iostream>", r"cout, cin e endl vêm de <iostream>", None,
     r"spelling|grafia"),
    ("open_quote", "greeting", program('    std::printf("Hello World);\n'),
     r"A text in quotes is left open", r"Um texto entre aspas ficou aberto", None, None),
    ("open_brace", "greeting", '#include <cstdio>\nint main()\n{\n    std::printf("Hello World");\n',
     r"A \{ is left open", r"Uma \{ ficou aberta", None, None),
    ("decimal_comma", "profile", program("    float altura = 1,6;\n" + printf(PROFILE)),
     r"profile\.cpp, line 5: A number is written with a point in C\+\+: 1\.6, not 1,6",
     r"profile\.cpp, linha 5: Em C\+\+ um número se escreve com ponto: 1\.6, e não 1,6", None,
     None),
    ("text_for_char", "profile", program('    char tipo = "O";\n' + printf(PROFILE)),
     r"A char holds one letter, in single quotes: 'O', not \"O\"",
     r"Um char guarda uma letra só, entre aspas simples: 'O', e não \"O\"", None, None),
    ("less_or_equal", "logic", program("    int a = 6;\n    if (a =< 3)\n        return 1;\n"
                                       + printf(LOGIC)),
     r"Less than or equal is written <=, not =<", r"Menor ou igual se escreve <=, e não =<",
     None, None),
    ("const_without_value", "profile-const", program("    const int idade;\n" + printf(CONST)),
     r"A const gets its value where it is declared", r"Uma const recebe o seu valor onde é",
     None, None),
    ("array_too_small", "profile", program('    char message[12] = "Hello World!";\n'
                                           + printf(PROFILE)),
     r"The text does not fit its array", r"O texto não cabe no vetor", None, None),
    ("system_without_cstdlib", "greeting",
     program('    std::printf("Hello World");\n    system("pause");\n'),
     r"system comes from <cstdlib>: put #include <cstdlib> at the top",
     r"system vem de <cstdlib>: coloque #include <cstdlib> no começo", None,
     r"spelling|grafia"),
    ("printf_without_cstdio", "greeting", program('    printf("Hello World");\n', ()),
     r"printf and puts come from <cstdio>", r"printf e puts vêm de <cstdio>", None,
     r"spelling|grafia"),
    ("capital_printf", "greeting", program('    std::Printf("Hello World");\n'),
     r"The name Printf is not known", r"O compilador não conhece o nome Printf", None, None),
    ("print_for_printf", "greeting", program('    print("Hello World");\n'),
     r"The name print is not known: did you mean printf\?",
     r"O compilador não conhece o nome print: você quis dizer printf\?", None, r"Printf"),
    ("empty_source", "greeting", "",
     r"greeting\.cpp is empty: save it with the program in it",
     r"greeting\.cpp está vazio: salve-o com o programa dentro", None, r"collect2|ld returned"),
    ("capital_main", "greeting",
     '#include <cstdio>\nint Main()\n{\n    std::printf("Hello World");\n    return 0;\n}\n',
     r"Every program needs a main, in small letters: write int main\(\)",
     r"Todo programa precisa de um main, em letras minúsculas: escreva int main\(\)",
     r"undefined reference to .main|unresolved external symbol _?main", r"ld returned"),
    ("no_main", "greeting", '#include <cstdio>\nvoid greet()\n{\n    std::printf("Hello World");\n}\n',
     r"Every program needs a main", r"Todo programa precisa de um main",
     r"undefined reference to .main|unresolved external symbol _?main", None),
    ("curly_quotes", "greeting", program('    std::printf(\u201cHello World\u201d);\n'),
     r"line 5: The quotes are curly \(\u201c \u201d\).*write straight quotes",
     r"linha 5: As aspas estão curvas \(\u201c \u201d\).*use aspas retas", None,
     r"not known|não conhece"),
    ("stdio_header", "greeting", program('    printf("Hello World");\n', ("stdio",)),
     r"line 1: There is no header <stdio>: write #include <cstdio>, or <stdio\.h>",
     r"linha 1: O cabeçalho <stdio> não existe: escreva #include <cstdio>, ou <stdio\.h>", None,
     None),
    ("single_quoted_text", "greeting", program("    std::printf('Hello World');\n"),
     r"line 5: A text goes in double quotes: \"Hello World\", not 'Hello World'",
     r"linha 5: Um texto vai entre aspas duplas: \"Hello World\", e não 'Hello World'", None,
     None),
    # An error no hint names: the compiler's own words, with the line, never a bare lead-in.
    ("unnamed_error", "greeting", program('    int x = ;\n    std::printf("Hello World");\n'),
     r"greeting\.cpp, line 5: The compiler's first error: expected",
     r"greeting\.cpp, linha 5: O primeiro erro do compilador: expected", None, None),
    ("void_main", "greeting", '#include <cstdio>\nvoid main()\n{\n    std::printf("Hello World");\n}\n',
     r"main returns an int: write int main\(\)", r"main retorna um int: escreva int main\(\)",
     None, None),
    ("main_without_type", "greeting",
     '#include <cstdio>\nmain()\n{\n    std::printf("Hello World");\n    return 0;\n}\n',
     r"accepted$|main needs its type: write int main\(\)",
     r"aceito$|O main precisa do seu tipo: escreva int main\(\)",
     r"main needs its type|O main precisa do seu tipo", None),
    ("percent_d_for_float", "profile", program(
        '    std::printf("Hello World! \\nA idade de Telva e:15\\nEla possui a altura de:%d\\n'
        'O seu tipo de sangue e:O\\n", 1.6);\n'),
     r"A % in printf does not fit its value: %d is for an int, %f for a float",
     r"Um % do printf não combina com o valor: %d é para int, %f para float", None,
     r"setprecision"),
    ("uninitialised", "profile", program(
        '    int idade;\n    std::printf("Hello World! \\nA idade de Telva e:%d\\nEla possui a '
        'altura de:1.600000\\nO seu tipo de sangue e:O\\n", idade);\n'),
     r"The variable idade is used before it has a value",
     r"A variável idade é usada antes de ter um valor", None, None),
    ("uninitialised_named", "profile", program(
        '    int anos;\n    std::printf("Hello World! \\nA idade de Telva e:%d\\nEla possui a '
        'altura de:1.600000\\nO seu tipo de sangue e:O\\n", anos);\n'),
     r"The variable anos is used before it has a value: .*\(int anos = 15;\)",
     r"A variável anos é usada antes de ter um valor: .*\(int anos = 15;\)", None, r"idade = 15"),
    ("writes_cerr", "greeting", program('    std::cerr << "Hello World";\n', ("iostream",)),
     r"It writes its text to standard error \(cerr", r"Ele escreve o texto na saída de erro",
     r"What it wrote to standard error:\n    Hello·World|O que ele escreveu na saída de erro:\n"
     r"    Hello·World", r"stops before|para antes"),
    ("writes_stderr", "greeting", program('    std::fprintf(stderr, "Hello World");\n'),
     r"It writes its text to standard error", r"Ele escreve o texto na saída de erro", None,
     r"stops before|para antes"),
    ("byte_order_mark", "greeting", program(printf("\\xEF\\xBB\\xBFHello World")),
     r"There is a byte-order mark \(U\+FEFF\), which shows as nothing, at line 1 of the output, "
     r"column 1:",
     r"Há uma marca de ordem de bytes \(U\+FEFF\), que não aparece na tela, em linha 1 da "
     r"saída, coluna 1:", None, None),
    ("zero_width_space", "greeting", program(printf("Hello\\xE2\\x80\\x8B World")),
     r"There is a zero-width space \(U\+200B\), .* at line 1 of the output, column 6:",
     r"Há um espaço de largura zero \(U\+200B\), .* em linha 1 da saída, coluna 6:", None, None),
    ("nul_for_line_end", "logic", program('    std::printf("E:\\n1 \\nOu:\\n1 \\nNao:\\n0%c", 0);\n'),
     r"There is a NUL byte \(\\0\), which shows as nothing, at line 6 of the output, column 2",
     r"Há um byte NUL \(\\0\), que não aparece na tela, em linha 6 da saída, coluna 2", None,
     r"&&"),
    ("no_break_space_after_colons", "profile-const", program(printf(CONST.replace(": ", ":" + NBSP))),
     r"no-break space \(U\+00A0\).* at line 2 of the output, column 20, line 3, column 24, "
     r"line 4, column 24 and line 5, column 11:",
     r"espaço não separável \(U\+00A0\).* em linha 2 da saída, coluna 20, linha 3, coluna 24, "
     r"linha 4, coluna 24 e linha 5, coluna 11:", None, None),
    ("writes_twice", "logic", program(printf(LOGIC + LOGIC)),
     r"Its text is whole and right, and then it writes more",
     r"O texto está completo e certo, mas depois ele escreve mais", None, r"&&"),
    ("value_and_last_line_end", "logic", program(printf(LOGIC[:-3] + "1")),
     r"logic's results come from a and b", r"Os resultados do logic vêm de a e b",
     r"logic's last line ends with a line end too|A última linha do logic também termina",
     None),
    ("crlf_and_extra_end", "profile", program(printf(PROFILE.replace("\\n", "\\r\\n") + "\\n")),
     r"Lines 1, 2, 3 and 4 end with CR LF", r"As linhas 1, 2, 3 e 4 terminam com CR LF",
     r"The text ends with a line end too many\.|O texto termina com uma quebra de linha a mais\.",
     None),
    ("float_with_nine_digits", "profile", program(
        '    std::cout << "Hello World! \\nA idade de Telva e:15\\nEla possui a altura de:"\n'
        '              << std::setprecision(9) << 1.6f << "\\nO seu tipo de sangue e:O\\n";\n',
        ("iomanip", "iostream")),
     r"Six decimals, 1\.600000, take std::fixed << std::setprecision\(6\) in the cout",
     r"Seis casas decimais, 1\.600000, pedem std::fixed << std::setprecision\(6\) no cout", None,
     r"%f"),
    ("one_decimal_printf", "profile", program(
        '    std::printf("Hello World! \\nA idade de Telva e:15\\nEla possui a altura de:%.1f\\n'
        'O seu tipo de sangue e:O\\n", 1.6);\n'),
     r"%f writes six decimals: 1\.600000; write the height with %f in the printf",
     r"%f dá seis casas decimais: 1\.600000; escreva a altura com %f no printf", None,
     r"setprecision"),
    ("reads_at_start", "logic", program(
        '    int a, b;\n    if (std::scanf("%d %d", &a, &b) != 2)\n        a = b = 0;\n'
        '    std::printf("E:\\n%d \\nOu:\\n%d \\nNao:\\n%d\\n", a && b, a || b, !a);\n'),
     r"It reads input with scanf, but the lesson's programs read nothing: take out the scanf",
     r"Ele lê uma entrada com scanf, mas os programas do exercício não leem nada: tire o scanf",
     None, r"key at its end|tecla no fim"),
    # A read before a text that is right with nothing to read: a read, and no key at the end.
    ("scanf_before_text", "greeting", program(
        '    int a;\n    if (std::scanf("%d", &a) != 1)\n        a = 0;\n' + printf("Hello World")),
     r"It reads input with scanf, but the lesson's programs read nothing",
     r"Ele lê uma entrada com scanf, mas os programas do exercício não leem nada",
     None, r"key at its end|tecla no fim"),
    ("cin_midway", "profile", program(
        '    int idade = 15;\n    std::cout << "Hello World! \\n";\n    std::cin >> idade;\n'
        '    std::cout << "A idade de Telva e:" << idade << "\\nEla possui a altura de:1.600000\\n"'
        '\n              << "O seu tipo de sangue e:O\\n";\n', ("iostream",)),
     r"It reads input with cin >>, but the lesson's programs read nothing: take out the cin >>",
     r"Ele lê uma entrada com cin >>, mas .*: tire o cin >>", None, r"key at its end|tecla no fim"),
    ("returns_one", "greeting",
     '#include <cstdio>\n\nint main()\n{\n    std::printf("Hello World");\n    return 1;\n}\n',
     r"status 0 when all went well: write return 0; at the end of main",
     r"código 0 quando tudo deu certo: escreva return 0; no fim do main", None, None),
    # A line end at greeting's end, named by what writes it.
    ("endl_at_end", "greeting", program('    std::cout << "Hello World" << std::endl;\n',
                                        ("iostream",)),
     r"greeting ends with no line end: take out the endl",
     r"O greeting termina sem quebra de linha: tire o endl", None, r"printf|puts"),
    ("cout_line_end", "greeting", program('    std::cout << "Hello World\\n";\n', ("iostream",)),
     r"take the \\n off the end of its cout's text", r"tire o \\n do fim do texto do cout", None,
     r"printf|puts|endl"),
    ("printf_line_end", "greeting", program(printf("Hello World\\n")),
     r"take the \\n off its printf's end", r"tire o \\n do fim do printf", None,
     r"puts|endl|cout"),
    ("puts", "greeting", program('    std::puts("Hello World");\n'),
     r"puts adds one; write printf\(\"Hello World\"\) instead",
     r"o puts põe uma; escreva printf\(\"Hello World\"\)", None, r"endl|cout"),
    ("key_at_end", "greeting", program(printf("Hello World") + "    std::getchar();\n"),
     r"Take out the wait for a key at its end", r"Tire a espera por uma tecla no fim", None,
     r"read input|ler uma entrada"),
    ("label_touches_value", "profile-const", program(printf(CONST.replace(": 15", ":15"))),
     r"In profile-const each label has a blank before its value",
     r"No profile-const cada rótulo tem um espaço antes do valor", None, None),
    ("blank_between", "greeting", program(printf("Hello  World")),
     r"There is a blank too many between \"Hello\" and \"World\"",
     r"Há um espaço a mais entre \"Hello\" e \"World\"", None, None),
    ("crash_after_text", "greeting", program(
        '    std::printf("Hello World");\n    std::fflush(stdout);\n'
        '    volatile int *nowhere = nullptr;\n    *nowhere = 1;\n'),
     *crash(r"It crashed at line 8 of greeting\.cpp: it wrote through a null pointer\.",
            r"O programa parou com erro na linha 8 de greeting\.cpp: escreveu num ponteiro nulo\."),
     r"Its text was whole and right before it crashed|O texto estava completo e certo antes de "
     r"o programa parar com erro", None),
    ("divides_by_zero", "logic", program(
        '    int a = 6, b = 0;\n    std::printf("E:\\n%d \\n", a / b);\n'),
     *crash(r"It crashed at line 6 of logic\.cpp: it divided by zero\.",
            r"O programa parou com erro na linha 6 de logic\.cpp: dividiu por zero\."),
     r"stopped by a division by zero, or another arithmetic error \(signal 8\)|parou por uma "
     r"divisão por zero, ou outro erro de conta \(sinal 8\)", None),
    ("past_array_end", "profile", program(
        '    int v[3] = {1, 2, 3};\n    volatile int i = 3000000;\n'
        '    std::printf("%d", v[i]);\n'),
     *crash(r"It crashed at line 7 of profile\.cpp: it used a place past the end of an array\.",
            r"O programa parou com erro na linha 7 de profile\.cpp: usou uma posição além do fim de um vetor\."),
     r"Nothing it wrote reached the output before it crashed|Nada do que ele escreveu chegou à "
     r"saída antes de o programa parar com erro", None),
    ("fixed_results", "logic", program(printf(LOGIC)), r"accepted$", r"aceito$",
     r"logic writes its results as they are, without computing them|O logic escreve os "
     r"resultados prontos, sem calculá-los", None),
    # A wrong value that no hint names: its place first, then the slip beside it.
    ("wrong_value_and_slip", "profile", program(printf(PROFILE.replace("e:15", "e:16")
                                                       .replace("World! ", "World!"))),
     r"Line 2 of the output is not the one expected, from column 21 on",
     r"A linha 2 da saída não é a esperada, a partir da coluna 21",
     r"A blank is missing at the end of line 1\.|Falta um espaço no fim da linha 1\.", None),
    ("comma_after_hello", "greeting", program(printf("Hello, World!")),
     r"There is a comma too many after Hello\.", r"Sobrou uma vírgula depois de Hello\.",
     r"column 6|coluna 6", r"column 7|coluna 7"),
    ("slash_n", "greeting", program(printf("Hello World/n")),
     r"It writes /n, a slash and an n", r"Ele escreve /n, uma barra e um n", None, None),
]


def locales():
    available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    found = ["C", "C.UTF-8"]
    if "pt_BR.utf8" in available or "pt_BR.UTF-8" in available:
        found.append("pt_BR.UTF-8")
    else:
        print("pt_BR.UTF-8 is not installed: its cases are skipped")
    return found


def first_line(report, name):
    """The line under the program's verdict in its details, or its verdict when it has none."""
    lines = report.split("\n")
    for i, line in enumerate(lines):
        if line.startswith(name + ": ") and i + 1 < len(lines):
            return lines[i + 1].strip() if lines[i + 1].startswith("  ") else line
    for line in lines:
        if re.match(re.escape(name) + r" +\S", line):
            return line
    return ""


def judge(work, case, locale, language):
    name, program_name, source, english, portuguese, beside, never = case
    folder = os.path.join(work, name)
    env = dict(os.environ, LC_ALL="", LC_MESSAGES="", LANG=locale, NO_COLOR="1",
               XDG_CACHE_HOME=os.path.join(work, "cache"))
    waits = name in ("reads_at_start", "key_at_end", "scanf_before_text", "cin_midway")
    args = [f"--lang={language}", "--time-limit=" + ("1" if waits else "10"), folder]
    ran = subprocess.run(checker + args, capture_output=True, text=True, env=env,
                         stdin=subprocess.DEVNULL, timeout=300)
    report = ran.stdout
    said = first_line(report, program_name)
    problems = []
    fix = english if language == "en" else portuguese
    where = f"{name} ({locale}, --lang={language})"
    if ran.returncode not in (0, 1):
        problems.append(f"{where}: status {ran.returncode}: {ran.stderr}")
    if not re.search(fix, said):
        problems.append(f"{where}: the first line is {said!r}, not /{fix}/; the report:\n{report}")
    if beside and not re.search(beside, report):
        problems.append(f"{where}: /{beside}/ is not said; the report:\n{report}")
    if never and re.search(never, report):
        problems.append(f"{where}: /{never}/ is said, wrongly; the report:\n{report}")
    return problems


def main():
    failed = []
    with tempfile.TemporaryDirectory() as work:
        for case in CASES:
            os.mkdir(os.path.join(work, case[0]))
            with open(os.path.join(work, case[0], case[1] + ".cpp"), "w", encoding="utf-8") as f:
                f.write(case[2])
        where = locales()
        jobs = [(case, locale, language) for case in CASES for locale in where
                for language in ("en", "pt")]
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            for problems in pool.map(lambda job: judge(work, *job), jobs):
                failed.extend(problems)
    for failure in failed:
        print("FAIL:", failure)
    print(f"{len(jobs)} judgements of {len(CASES)} mistakes, {len(failed)} failed")
    return 1 if failed else 0


sys.exit(main())
