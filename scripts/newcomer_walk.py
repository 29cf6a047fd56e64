#!/usr/bin/env python3
"""A newcomer's walk through Zavonte's windows (scripts/newcomer_walk.sh starts it on its own X display).

The clicks and keys are xdotool's, on the real windows; where each widget is comes from the accessibility tree
(AT-SPI, through pyatspi). Every click, key and message box is counted, each box's text kept, and a picture of the
screen taken at each stage.
    newcomer_walk.py PROGRAM_FOLDER PICTURES_FOLDER
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

DISPLAY = os.environ.get("DISPLAY", ":99")


class StageFailed(Exception):
    pass


CURRENT = None


class Walk:
    def __init__(self, out):
        global CURRENT
        CURRENT = self
        self.out = out
        self.clicks = 0
        self.keys = 0
        self.boxes = []
        self.shots = 0
        self.stage = "início"
        os.makedirs(out, exist_ok=True)

    # ---- input, counted
    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True)

    def click_at(self, x, y, button=1, double=False):
        self.xdo("mousemove", "--sync", x, y)
        time.sleep(0.05)
        if double:
            self.xdo("click", "--repeat", 2, "--delay", 80, button)
        else:
            self.xdo("click", button)
        self.clicks += 2 if double else 1
        time.sleep(0.25)

    def click(self, node, double=False, dx=None, dy=None):
        e = extents(node)
        x = e.x + (e.width // 2 if dx is None else dx)
        y = e.y + (e.height // 2 if dy is None else dy)
        self.click_at(x, y, double=double)

    def key(self, *names, count=1):
        for _ in range(count):
            for name in names:
                self.xdo("key", "--clearmodifiers", name)
                self.keys += 1
                time.sleep(0.06)
        time.sleep(0.15)

    # Characters that xdotool type sometimes drops: sent as their keys.
    KEYSYMS = {"º": "masculine", "ª": "ordfeminine"}

    def type(self, text):
        if not text:
            return
        run = ""
        for char in text + "\0":
            if char in self.KEYSYMS or char == "\0":
                if run:
                    self.xdo("type", "--delay", 25, "--clearmodifiers", run)
                    run = ""
                if char != "\0":
                    # xdotool maps the key for a moment: the program must see the new keyboard map first.
                    time.sleep(0.3)
                    self.xdo("key", "--clearmodifiers", self.KEYSYMS[char])
                    time.sleep(0.3)
            else:
                run += char
        self.keys += len(text)
        time.sleep(0.15)

    # ---- pictures
    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.shots, name))
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", DISPLAY], check=True, capture_output=True)
        pnm = subprocess.run(["xwdtopnm"], input=xwd.stdout, check=True, capture_output=True)
        dialog = self.dialog_picture()
        if dialog:
            # Over the screen's picture, where the dialog is.
            with tempfile.NamedTemporaryFile(suffix=".pnm") as screen:
                screen.write(pnm.stdout)
                screen.flush()
                pnm = subprocess.run(["pnmpaste", "-replace", "-", str(dialog[1]), str(dialog[2]), screen.name],
                                     input=dialog[0], check=True, capture_output=True)
        with open(path, "wb") as png:
            subprocess.run(["pnmtopng"], input=pnm.stdout, check=True, stdout=png, stderr=subprocess.DEVNULL)
        return path

    def dialog_picture(self):
        """The focused dialog's own picture and its place, or None. Under Xvfb with openbox, a dialog over the main
        window (one with WM_TRANSIENT_FOR) comes out black in a picture of the root window until it is moved, although
        the program painted it: the picture of its own window has it."""
        found = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
        window = found.stdout.strip()
        if found.returncode != 0 or not window:
            return None
        transient = subprocess.run(["xprop", "-id", window, "WM_TRANSIENT_FOR"], capture_output=True, text=True)
        if "window id" not in transient.stdout:
            return None
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        place = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            if key in ("Absolute upper-left X", "Absolute upper-left Y"):
                place[key[-1]] = int(value)
        own = subprocess.run(["xwd", "-id", window, "-silent", "-display", DISPLAY], capture_output=True)
        if own.returncode != 0 or len(place) != 2:
            return None
        picture = subprocess.run(["xwdtopnm"], input=own.stdout, capture_output=True)
        return (picture.stdout, place["X"], place["Y"]) if picture.returncode == 0 else None

    def summary(self, seconds):
        lines = ["cliques: %d" % self.clicks, "teclas: %d" % self.keys, "caixas de mensagem: %d" % len(self.boxes),
                 "figuras: %d" % self.shots, "duração: %d s" % seconds, "etapa final: %s" % self.stage]
        lines += ["  caixa - " + b for b in self.boxes]
        return "\n".join(lines)

    def begin(self, stage):
        self.stage = stage
        print("== " + stage, flush=True)

    def fail(self, message):
        self.shot("falhou")
        raise StageFailed("%s: %s" % (self.stage, message))


def app_node(name="zavonte", timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == name:
                return a
        time.sleep(0.5)
    raise StageFailed("o programa não apareceu na árvore de acessibilidade")


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk_tree(node, only_showing=True, depth=0):
    if node is None or depth > 60:
        return
    if only_showing and depth > 0 and not showing(node):
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk_tree(child, only_showing, depth + 1)


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def find_all(root, role_name=None, name_is=None, name_has=None):
    found = []
    for node in walk_tree(root):
        if role_name and role(node) != role_name:
            continue
        n = name(node)
        if name_is is not None and n != name_is:
            continue
        if name_has is not None and name_has not in n:
            continue
        found.append(node)
    return found


def wait_find(root_fn, timeout=10, **kw):
    end = time.time() + timeout
    while True:
        nodes = find_all(root_fn(), **kw)
        if nodes:
            return nodes[0]
        if time.time() > end:
            raise StageFailed("não achei %s" % kw)
        time.sleep(0.3)


class App:
    """The program's accessible tree, with the walk's steps on it."""

    def __init__(self, walk, name="Zavonte"):
        self.w = walk
        self.name = name

    def root(self):
        return app_node(self.name)

    def find(self, role_name=None, name_is=None, name_has=None, within=None, timeout=10, index=0):
        end = time.time() + timeout
        while True:
            nodes = find_all(within or self.root(), role_name=role_name, name_is=name_is, name_has=name_has)
            if len(nodes) > index:
                return nodes[index]
            if time.time() > end:
                self.w.fail("não achei %s %r%s" % (role_name, name_is or name_has, "" if not index else " #%d" % index))
            time.sleep(0.3)

    def exists(self, role_name=None, name_is=None, name_has=None):
        return bool(find_all(self.root(), role_name=role_name, name_is=name_is, name_has=name_has))

    def button(self, label, within=None):
        return self.find("push button", name_is=label, within=within)

    def press(self, label, within=None, settle=0.6):
        self.w.click(self.button(label, within))
        time.sleep(settle)

    def tab(self, caption, settle=1.0):
        self.w.click(self.find("page tab", name_is=caption))
        time.sleep(settle)

    def menu(self, *path, settle=1.0):
        for i, caption in enumerate(path):
            self.w.click(self.find("menu item", name_is=caption))
            time.sleep(0.6 if i + 1 < len(path) else settle)

    def field(self, label, role_name="text"):
        return self.find(role_name, name_is=label)

    def pick(self, combo_label, item):
        """A drop-down opened with a click and its item clicked."""
        self.w.click(self.find("combo box", name_is=combo_label))
        time.sleep(0.6)
        self.w.click(self.find("list item", name_is=item))
        time.sleep(0.4)

    def alerts(self):
        return find_all(self.root(), role_name="alert") + [
            d for d in find_all(self.root(), role_name="dialog") if name(d) in ("Atenção!", "Confirmação", "Informação")]

    def box_text(self, box):
        return " / ".join(name(n) for n in walk_tree(box) if role(n) == "label" and name(n))

    def answer(self, expect=None, button=None, timeout=6, must=True):
        """Waits for a message box, records its text, answers it (Enter, or the named button)."""
        end = time.time() + timeout
        while True:
            boxes = self.alerts()
            if boxes:
                break
            if time.time() > end:
                if must:
                    self.w.fail("esperava uma caixa de mensagem%s" % (" (%s)" % expect if expect else ""))
                return None
            time.sleep(0.3)
        box = boxes[0]
        text = self.box_text(box)
        if expect and expect not in text:
            self.w.fail("caixa inesperada: %s" % text)
        self.w.boxes.append("%s: %s" % (self.w.stage, text.replace("\n", " ")[:160]))
        if button:
            self.w.click(self.button(button, within=box))
        else:
            self.w.key("Return")
        time.sleep(0.8)
        return text

    def no_box(self, settle=0.8):
        """A step that should not open a box: one that does fails the stage with its text."""
        time.sleep(settle)
        boxes = self.alerts()
        if boxes:
            text = self.box_text(boxes[0])
            self.w.boxes.append("%s: %s" % (self.w.stage, text.replace("\n", " ")[:160]))
            self.w.fail("caixa inesperada: %s" % text)

SLOTS = [("0700", "0750"), ("0750", "0840"), ("0840", "0930"), ("0950", "1040"), ("1040", "1130")]
# name, abbreviation, lessons a week, doubles wished, teacher, teacher's lessons (two classes)
SUBJECTS = [
    ("MATEMATICA", "MAT", "6", "1", "ANA SOUZA"),
    ("PORTUGUES", "POR", "6", "1", "BRUNO LIMA"),
    ("CIENCIAS", "CIE", "5", "1", "CARLA DIAS"),
    ("HISTORIA", "HIS", "4", "", "DANIEL REIS"),
    ("EDUCACAO FISICA", "EDF", "4", "", "EVA COSTA"),
]
CLASSES = ["6º A", "6º B"]


def cells_of_column(app, header_x, within=None):
    return [c for c in find_all(within or app.root(), role_name="table cell") if extents(c).x == header_x]


def column_x(app, header):
    return extents(app.find("table column header", name_is=header)).x


def walk(program, out):
    w = Walk(out)
    subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    log = open(os.path.join(out, "programa.log"), "w")
    proc = subprocess.Popen([os.path.join(program, "zavonte")], cwd=program, stdout=log, stderr=subprocess.STDOUT)
    app = App(w)
    try:
        steps(w, app, program, out)
    finally:
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
    return w


def steps(w, app, program, out):
    w.begin("primeira abertura")
    app.find("push button", name_is="Criar uma escola vazia", timeout=40)
    w.shot("primeira-abertura")
    app.press("Criar uma escola vazia", settle=2)
    if app.alerts():
        app.answer("Banco de dados criado")

    w.begin("login")
    app.find("text", name_is="Usuário....", timeout=30)
    w.shot("login")
    w.type("ADMINISTRADOR")
    w.key("Tab")
    w.type("CARDUME@5831")
    w.key("Return")
    time.sleep(1.5)
    # First access: the master password is replaced, typed twice.
    for _ in range(2):
        box = app.find("password text", name_has="senha", within=app.find("dialog", name_is="Atenção!"))
        w.type("Senha-da-Escola-1")
        w.boxes.append("%s: %s" % (w.stage, name(box)[:160]))
        w.key("Return")
        time.sleep(1.5)
    frame = app.find("frame", name_has="Período", timeout=20)
    time.sleep(1)
    e = extents(frame)
    if e.width < 1300:
        # Opened small: the user maximises it (a double click on the title).
        w.click_at(e.x + e.width // 2, e.y - 10, double=True)
        time.sleep(1.5)
    w.shot("janela-principal")

    w.begin("turno e horários")
    app.tab("(3) Turno")
    app.tab("Horários")
    for start, end in SLOTS:
        app.press("Novo", settle=0.4)
        w.type(start)
        w.key("Tab")
        w.type(end)
        w.key("Return")
        app.no_box(0.6)
    w.shot("horarios-do-turno")

    w.begin("disciplinas")
    app.tab("(4) Disciplina")
    for subject, abbreviation, *_ in SUBJECTS:
        app.press("Novo", settle=0.4)
        w.type(subject)
        w.key("Tab")
        w.type(abbreviation)
        if subject == "CIENCIAS":
            w.key("Tab")
            w.type("LABORATORIO")
        w.key("Return")
        if subject == "CIENCIAS":
            # No lab is registered yet: saved, with a notice to register one on "(9) Salas" before generating.
            app.answer("está cadastrada ainda")
        else:
            app.no_box(0.6)
    w.shot("disciplinas")

    w.begin("sala de laboratório")
    app.tab("(9) Salas")
    app.press("Novo", settle=0.5)
    w.type("LABORATORIO DE CIENCIAS")
    w.key("Tab")
    w.key("ctrl+a")
    w.type("LABORATORIO")
    w.key("Tab")
    w.type("1")
    w.key("Return")
    app.no_box()
    w.shot("sala")

    w.begin("curso")
    app.tab("(5) Curso")
    app.press("Novo", settle=0.5)
    w.type("ENSINO FUNDAMENTAL")
    w.key("Tab")
    w.type("EF")
    w.key("Return")
    app.no_box()

    w.begin("série e cargas")
    app.tab("(6) Série / Período")
    app.press("Novo", settle=0.5)
    app.pick("Curso", "ENSINO FUNDAMENTAL")
    w.key("Tab")
    w.type("6º ANO")
    w.key("Return")
    app.no_box()
    app.tab("Horários")
    app.press("Alterar", settle=0.5)
    w.click(app.find("radio button", name_is="Marcar Todos"))
    app.press("Gravar")
    app.no_box()
    w.shot("horarios-da-serie")
    app.tab("Disciplinas")
    for subject, abbreviation, lessons, doubles, _ in SUBJECTS:
        app.press("Novo", settle=0.4)
        w.type(subject[:3])
        w.key("Tab")
        w.type(lessons)
        w.key("Tab")
        w.type(doubles)
        w.key("Return")
        app.no_box(0.5)
    w.shot("cargas-pendentes")
    app.press("Gravar")
    app.no_box()
    w.shot("cargas-da-serie")

    w.begin("professores")
    app.tab("(7) Professor")
    for subject, abbreviation, lessons, _, teacher in SUBJECTS:
        app.press("Novo", settle=0.4)
        w.type(teacher)
        w.key("Tab")
        w.key("space")
        w.type(str(2 * int(lessons)))
        w.key("Return")
        app.no_box(0.6)
    w.shot("professores")
    # Each teacher's subject, on "Disciplinas", the teacher chosen there.
    app.tab("Disciplinas")
    for subject, abbreviation, lessons, _, teacher in SUBJECTS:
        if name(app.find("combo box", index=0)) != teacher:
            app.pick(name(app.find("combo box", index=0)), teacher)
        app.press("Novo", settle=0.4)
        w.type(subject[:3])
        w.key("Return")
        app.no_box(0.6)
    w.shot("disciplinas-do-professor")

    w.begin("turmas e seus professores")
    app.tab("(8) Turma")
    for turma in CLASSES:
        app.tab("Dados", settle=0.6)
        app.press("Novo", settle=0.5)
        w.type(turma)
        typed = app.field("Nome")
        if typed.queryText().getText(0, -1) != turma:
            # A key lost on the way (xdotool): typed again, as a user who sees it would.
            w.key("ctrl+a")
            w.type(turma)
        app.pick("Curso", "ENSINO FUNDAMENTAL")
        app.pick("Série / Período", "6º ANO")
        w.key("Return")
        app.no_box()
        app.tab("Professor")
        teacher_x = column_x(app, "Professor")
        for row in range(len(SUBJECTS)):
            w.click(cells_of_column(app, teacher_x)[row], double=True)
            time.sleep(0.8)
            w.key("Down")
            w.key("Return")
            time.sleep(0.8)
        w.shot("professores-da-turma-" + turma.replace("º ", ""))
        app.press("Gravar")
        app.no_box()
    w.shot("turmas")

    w.begin("regra: no máximo 5 aulas por dia")
    app.menu("3 - Grade", "3.5 Regras da escola...", settle=1.5)
    dialog = app.find("dialog", name_is="Regras da escola")
    cells = find_all(dialog, role_name="table cell")
    w.click(cells[1], dx=7)  # Cadastrada
    w.click(cells[2])  # Tipo: Exigência
    time.sleep(0.5)
    w.key("Down")
    w.key("Return")
    w.click(cells[3])  # Valor da escola
    w.key("ctrl+a")
    w.type("5")
    w.shot("regras")
    app.press("Gravar", within=dialog)
    app.no_box()

    w.begin("geração DISTRIBUÍDA")
    app.menu("3 - Grade", "3.3 Gerar grade DISTRIBUÍDA", settle=2)
    text = app.answer("Grade horária gerada com Sucesso!", button="Sim", timeout=120)
    if "50 de 50 aulas alocadas" not in text:
        w.fail("nem todas as aulas foram alocadas: " + text)
    time.sleep(2)

    w.begin("visão das turmas")
    app.find("label", name_is="6º ANO - TURMA 6º A (MATUTINO)", timeout=20)
    # The second class's block is further down the view (it may be scrolled out of sight).
    if not any(role(n) == "label" and name(n) == "6º ANO - TURMA 6º B (MATUTINO)"
               for n in walk_tree(app.root(), only_showing=False)):
        w.fail("a visão não mostra a turma 6º B")
    w.shot("visao-das-turmas")
    lesson = [c for c in find_all(app.root(), role_name="table cell") if name(c).startswith("MATEMATICA")][0]
    w.click(lesson)
    time.sleep(0.8)
    w.shot("aula-segurada")
    w.key("f")
    app.no_box(1.2)
    status = name(app.find("status bar"))
    if "gravada" not in status:
        w.fail("a aula não foi fixada (barra de estado: %r)" % status)
    w.shot("aula-fixada")

    w.begin("folha das turmas em PDF")
    app.menu("5 Relatórios", "5.1 Grade Completa das Turmas", settle=3)
    preview = app.find("dialog", name_is="Relatório da Grade Completa das Turmas", timeout=20)
    w.shot("previa-do-relatorio")
    app.press("Salvar", within=preview, settle=1.5)
    app.find("dialog", name_is="Salvar relatório")
    w.key("Return")
    saved = app.answer("Relatório salvo em")
    pdf = saved.split("Relatório salvo em ", 1)[1].rstrip(".")
    if not os.path.exists(pdf):
        w.fail("o PDF não está em " + pdf)
    subprocess.run(["pdftoppm", "-png", "-r", "70", pdf, os.path.join(out, "%02d-folha-impressa" % (w.shots + 1))],
                   check=True)
    w.shots += 1
    app.press("Fechar", within=preview, settle=1)

    w.begin("sair")
    app.menu("1 - Sair", settle=1.5)
    if app.alerts():
        app.answer(button="Sim")
    w.begin("fim")


def main():
    program, out = sys.argv[1], sys.argv[2]
    started = time.time()
    w = None
    status = 0
    try:
        w = walk(program, out)
    except StageFailed as failure:
        print("ETAPA FALHOU: %s" % failure, file=sys.stderr)
        status = 1
        w = failure.args[1] if len(failure.args) > 1 else None
    summary = CURRENT.summary(time.time() - started) if CURRENT else ""
    print(summary)
    with open(os.path.join(out, "contagem.txt"), "w") as f:
        f.write(summary + "\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
