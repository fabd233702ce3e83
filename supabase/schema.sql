-- Quorval's hosted backend: the two tables the application reads, their row-level security,
-- the private bucket "papers" and the public bucket "assets" for the papers' images.
-- Safe to run again: every statement replaces what an earlier run made.

-- Announcements and the quote of the home page: one row per setting.
create table if not exists public.app_settings (
  id bigint generated always as identity primary key,
  setting_key text not null unique,
  setting_value text,
  updated_at timestamptz not null default now()
);

-- Profiles, matched to the signed-in user by e-mail address.
create table if not exists public.pyqs_user (
  id uuid primary key default gen_random_uuid(),
  email text not null,
  name text,
  created_at timestamptz not null default now()
);
create index if not exists pyqs_user_email_idx on public.pyqs_user (lower(email));

alter table public.app_settings enable row level security;
alter table public.pyqs_user enable row level security;

-- The application only reads. Rows are written from the dashboard or with the service role,
-- which bypasses row-level security.
revoke insert, update, delete, truncate on public.app_settings from anon, authenticated;
revoke insert, update, delete, truncate on public.pyqs_user from anon, authenticated;
grant select on public.app_settings to anon, authenticated;
grant select on public.pyqs_user to anon, authenticated;

-- Signed-in users read every setting; the anonymous role has no policy and so sees no rows.
drop policy if exists "signed-in users read settings" on public.app_settings;
create policy "signed-in users read settings" on public.app_settings
  for select to authenticated
  using (true);

-- Each signed-in user reads only the rows carrying their own e-mail address.
drop policy if exists "users read their own profile" on public.pyqs_user;
create policy "users read their own profile" on public.pyqs_user
  for select to authenticated
  using (lower(email) = lower(coalesce(auth.jwt() ->> 'email', '')));

-- Paper files: private, readable (listing, signed addresses) by signed-in users only.
insert into storage.buckets (id, name, public)
values ('papers', 'papers', false)
on conflict (id) do update set public = false;

drop policy if exists "signed-in users read papers" on storage.objects;
create policy "signed-in users read papers" on storage.objects
  for select to authenticated
  using (bucket_id = 'papers');

-- Figures the papers show: public, fetched by address without a key.
insert into storage.buckets (id, name, public)
values ('assets', 'assets', true)
on conflict (id) do update set public = true;
