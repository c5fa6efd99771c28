// The student's file, kept in the browser at every change: a reload, a closed tab or a
// crash loses nothing. localStorage writes at once and needs no open database.
const kKey = 'sortbench-lab:sort_methods.h';

export function savedText() {
  try {
    return localStorage.getItem(kKey);
  } catch {
    return null;
  }
}

// False when the browser keeps nothing (storage full or turned off): the page says so.
export function save(text) {
  try {
    localStorage.setItem(kKey, text);
    return true;
  } catch {
    return false;
  }
}

// The file handed in: downloaded under its own name.
export function download(text, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/x-c++hdr' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
}
